#include "ogg_writer.h"

#include <cmath>
#include <vorbis/vorbisenc.h>

namespace
{

void PutPage(Bytes& out, const ogg_page& page)
{
    PutBytes(out, page.header, static_cast<size_t>(page.header_len));
    PutBytes(out, page.body, static_cast<size_t>(page.body_len));
}

} // namespace

Bytes EncodeOggVorbis(const std::vector<float>& samples, int nRate, int nSerial, float fQuality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, nRate, fQuality) != 0)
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
    while (ogg_stream_flush(&stream, &page) != 0)
        PutPage(out, page);

    const size_t nChunk = 1024;
    for (size_t nDone = 0; nDone <= samples.size();)
    {
        size_t n = std::min(nChunk, samples.size() - nDone);
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0); // the end of the stream
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                ppBuffer[0][i] = samples[nDone + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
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

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> SynthesiseVoices(const std::vector<SVoice>& voices, float fLength, int nRate)
{
    std::vector<float> out(static_cast<size_t>(fLength * static_cast<float>(nRate)), 0.0f);
    const double kTwoPi = 6.283185307179586;
    for (const SVoice& v : voices)
    {
        size_t nStart = static_cast<size_t>(v.m_fStart * static_cast<float>(nRate));
        size_t nCount = static_cast<size_t>(v.m_fLength * static_cast<float>(nRate));
        double fPhase = 0;
        for (size_t i = 0; i < nCount && nStart + i < out.size(); ++i)
        {
            double t = static_cast<double>(i) / nRate;
            double s = static_cast<double>(i) / static_cast<double>(nCount);
            double fFrequency = v.m_fFrequency * std::pow(static_cast<double>(v.m_fGlide), s);
            fPhase += kTwoPi * fFrequency / nRate;
            double fEnvelope = t < v.m_fAttack ? t / v.m_fAttack : std::pow(1 - s, 2.0);
            double fWave =
                std::sin(fPhase) + v.m_fBrightness * (0.5 * std::sin(2 * fPhase) + 0.25 * std::sin(3 * fPhase));
            out[nStart + i] += static_cast<float>(v.m_fLevel * fEnvelope * fWave);
        }
    }
    for (float& f : out)
        f = std::tanh(f); // a soft limit keeps chords from clipping
    return out;
}
