/*
 * Gives a test a fresh directory under the system's temporary one and makes it the current
 * directory of the whole process, so that relative paths land there. The helpers join their
 * argument to the stored path instead, and the destructor goes back and deletes the tree.
 */
#include "support/work_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScopedWorkDir::ScopedWorkDir() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvaris-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the buffer must be writable and holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code error;
    // Leave before deleting, or the process would stand in a removed directory. Failures go into
    // error instead of being thrown from a destructor.
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
}

void ScopedWorkDir::MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(std::filesystem::path(path_) / relative);
}

void ScopedWorkDir::WriteFile(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

bool ScopedWorkDir::Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::path(path_) / relative);
}

std::string ScopedWorkDir::ReadFile(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
