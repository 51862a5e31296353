// A temporary working directory for a test: the game reads and writes its
// folders relative to it. The previous directory comes back at the end.
#pragma once

#include <string>

class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::string& Path() const { return path_; }
    void MakeFolder(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& content) const;
    bool Exists(const std::string& relative) const;
    // The whole file, or an empty string when it is missing.
    std::string ReadFile(const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
};
