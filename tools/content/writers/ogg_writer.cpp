/*
 * Encodes interleaved float samples into an Ogg Vorbis stream held in memory. Samples pass through
 * three stages: libvorbis cuts them into blocks, the bitrate stage turns blocks into packets, and
 * libogg gathers packets into pages that are appended to the result. The three header packets must
 * go in before the sound, and the end of the input has to be signalled so that the last blocks
 * come out.
 */
#include "ogg_writer.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace
{

// The header and body are separate buffers that belong to the Ogg stream, so they are copied out
// before the stream is used again.
void PutPage(Bytes& out, const ogg_page& page)
{
    PutBytes(out, page.header, static_cast<size_t>(page.header_len));
    PutBytes(out, page.body, static_cast<size_t>(page.body_len));
}

} // namespace

Bytes EncodeOggVorbis(const std::vector<float>& samples, int nChannels, int nRate, int nSerial, float fQuality)
{
    if (nChannels < 1 || samples.size() % static_cast<size_t>(nChannels) != 0)
        KitFail("the samples do not fill whole frames");
    const size_t nFrames = samples.size() / static_cast<size_t>(nChannels);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, nChannels, nRate, fQuality) != 0)
        KitFail("libvorbisenc refuses the sound format");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Quillmere");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, nSerial);

    Bytes out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even if they do not fill a page, so that sound packets begin
    // on a fresh page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        PutPage(out, page);

    const size_t nChunk = 1024;
    // The <= allows one last round with n == 0 that signals the end: 2500 frames go in as 1024,
    // 1024, 452 and 0. Empty input goes straight to that round.
    for (size_t nDone = 0; nDone <= nFrames;)
    {
        size_t n = std::min(nChunk, nFrames - nDone);
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0); // the end of the stream
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Splits the interleaved samples into one buffer per channel: in stereo, frame 3 of
            // channel 1 is sample 3 * 2 + 1 = 7.
            for (int c = 0; c < nChannels; ++c)
                for (size_t i = 0; i < n; ++i)
                    ppBuffer[c][i] = samples[(nDone + i) * static_cast<size_t>(nChannels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        // One chunk may complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    PutPage(out, page);
            }
        }
        if (n == 0)
            break;
        nDone += n;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        PutPage(out, page);

    // Cleared in reverse order of dependence: the block refers to the dsp state, and that to the
    // info, which must go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
