/*
 * Encodes samples from a callback into an in-memory Ogg Vorbis file, and can patch the block size
 * such a file declares. Data moves one way: samples to analysis blocks, blocks to packets, packets
 * to pages, pages appended to the output. The patching function edits only the first page.
 */
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

std::vector<std::uint8_t> EncodeOggVorbis(int channels, int rate, float quality, int serial, int frames,
                                          const std::function<float(int channel, int index)>& sample) {
    std::vector<std::uint8_t> out;
    auto writePage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the header pages out even though they are not full, so the audio packets
    // start on a new page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    bool ended = false;
    // With frames = 2500 the passes submit 1024, 1024 and 452 samples per channel; the next finds
    // count 0 and ends the stream. Zero frames ends it at once.
    for (int done = 0; !ended;) {
        const int count = std::min(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = sample(c, done + i);
                }
            }
            vorbis_analysis_wrote(&dsp, count);
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // marks the end of the stream
            ended = true;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                }
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::uint8_t> WithLongBlocksOf8192(std::vector<std::uint8_t> ogg) {
    if (ogg.size() < 27 || std::memcmp(ogg.data(), "OggS", 4) != 0) {
        return ogg;
    }
    // A page header is 27 fixed bytes plus a table whose length is byte 26; the table's entries
    // add up to the body length. One 30-byte packet gives a 28-byte header and a body of 30.
    const std::size_t headerLength = 27 + static_cast<std::size_t>(ogg[26]);
    long bodyLength = 0;
    for (std::size_t i = 27; i < headerLength && i < ogg.size(); ++i) {
        bodyLength += ogg[i];
    }
    if (ogg.size() < headerLength + static_cast<std::size_t>(bodyLength) || bodyLength < 30 ||
        std::memcmp(ogg.data() + headerLength, "\x01vorbis", 7) != 0) {
        return ogg;
    }
    // Byte 28 of the identification header holds the two block sizes as powers of two.
    std::uint8_t* body = ogg.data() + headerLength;
    // The high half is the long block's exponent, 2^13 = 8192, and the low half keeps the short
    // one: 0xB8 becomes 0xD8.
    body[28] = static_cast<std::uint8_t>((13 << 4) | (body[28] & 0x0F));
    ogg_page page{ogg.data(), static_cast<long>(headerLength), body, bodyLength};
    // The checksum covers the body too, so it must be redone after the edit or readers drop the
    // page.
    ogg_page_checksum_set(&page);
    return ogg;
}
