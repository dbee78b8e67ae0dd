/*
 * Packs float samples into an Ogg Vorbis stream held in memory. Encode sends three header packets
 * first, the middle one built by CommentHeader, then feeds the audio in chunks through libvorbis
 * and collects finished pages until the end page is out. The library states are created in
 * dependency order and cleared in reverse. Built without the encoder, Encode throws, while
 * CommentHeader still works.
 */
#include "VorbisEncoder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#ifdef KESTO_CONTENT_RENDER
#include <vorbis/vorbisenc.h>
#endif

namespace ContentGen {

// The packet is type 3, "vorbis", the vendor's length and text, a zero comment count and the
// framing bit. For "Kesto" that is 7 + 4 + 5 + 4 + 1 = 21 bytes.
std::vector<unsigned char> VorbisEncoder::CommentHeader(const std::string& vendor) {
    std::vector<unsigned char> p = {0x03, 'v', 'o', 'r', 'b', 'i', 's'};
    // Lowest byte first whatever the host's byte order: 5 becomes 05 00 00 00.
    auto le32 = [&p](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    le32(static_cast<std::uint32_t>(vendor.size()));
    p.insert(p.end(), vendor.begin(), vendor.end());
    le32(0);        // no user comments
    p.push_back(1); // framing bit
    return p;
}

#ifdef KESTO_CONTENT_RENDER

bool VorbisEncoder::BuiltIn() { return true; }

std::vector<unsigned char> VorbisEncoder::Encode(const std::vector<float>& samples, int channels, int rate, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused the format");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4b53544f);   // fixed serial: repeatable bytes
    std::vector<unsigned char> out;
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    // Our own comment header: the encoder's would name its library in every shipped file.
    std::vector<unsigned char> ours = CommentHeader(kVendor);
    // Just the data and length are swapped; the packet's number and flags stay as libvorbis set
    // them. ogg_stream_packetin copies the bytes.
    comments.packet = ours.data();
    comments.bytes = long(ours.size());
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) put(page);   // audio starts on a fresh page

    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool eos = false, ended = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round finds 0 and signals the end.
        const size_t n = std::min<size_t>(4096, frames - done);
        if (n == 0) {
            if (ended) break;   // everything went out without an end page: flushed below
            // Writing zero samples tells libvorbis the input is over, so it can mark the last
            // packet.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        // One chunk may complete several blocks or none, so everything ready is drained before
        // more input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // pageout hands over a page once enough data has gathered, so a packet may yield
                // no page yet.
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    put(page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // Forces out a last, partly filled page.
    while (!eos && ogg_stream_flush(&os, &page) != 0) {
        put(page);
        eos = ogg_page_eos(&page) != 0;
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info goes last because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return out;
}

#else

bool VorbisEncoder::BuiltIn() { return false; }

std::vector<unsigned char> VorbisEncoder::Encode(const std::vector<float>&, int, int, float) {
    throw std::runtime_error("cannot encode Ogg Vorbis: contentgen was built without the encoder (run `make content`)");
}

#endif

}  // namespace ContentGen
