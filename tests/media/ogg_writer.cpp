/*
 * Encodes interleaved float samples to Ogg Vorbis in memory with libvorbisenc. The three header
 * packets go out first; then the samples pass in chunks through analysis and bitrate management
 * into the Ogg stream, whose pages are appended to the result. Settings that the encoder refuses
 * give an empty string.
 */
#include "media/ogg_writer.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

std::string EncodeOgg(const std::vector<float>& samples, int nChannels, long nRate, int nSerial)
{
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.5f) != 0)
    {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, nSerial);
    ogg_page og;
    ogg_packet op;
    auto Write = [&out](const ogg_page& page)
    {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing, unlike ogg_stream_pageout, forces out pages that are not full, so the audio starts
    // on a new page, as Vorbis requires.
    while (ogg_stream_flush(&os, &og))
        Write(og);

    const size_t nFrames = samples.size() / nChannels;
    // The <= gives one extra pass with no samples, which tells libvorbis that the stream ends. For
    // 1500 frames the chunks are 1024, 476 and 0; nDone then becomes 1501 and the loop stops.
    for (size_t nDone = 0; nDone <= nFrames;)
    {
        const size_t nChunk = std::min<size_t>(1024, nFrames - nDone);
        if (nChunk)
        {
            float** ppBuffer = vorbis_analysis_buffer(&vd, static_cast<int>(nChunk));
            for (size_t i = 0; i < nChunk; ++i)
                for (int c = 0; c < nChannels; ++c)
                    ppBuffer[c][i] = samples[(nDone + i) * nChannels + c];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(nChunk));
        nDone += nChunk ? nChunk : 1;
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    Write(og);
            }
        }
    }
    // Writes what is left in a last page that never filled up.
    while (ogg_stream_flush(&os, &og))
        Write(og);
    // The stream, block and analysis state are cleared before vorbis_info, which they were set up
    // from.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
