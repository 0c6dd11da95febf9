#include "sprite_fixture.h"

#include "writers/pack_writer.h"

int CSpritePack::AddSet(const SSpriteSet& set, const std::string& name) { return AddRaw(WriteSpriteSet(set), name); }

int CSpritePack::AddRaw(const Bytes& data, const std::string& name)
{
    int k = static_cast<int>(m_Entries.size());
    m_Entries.emplace_back(name.empty() ? "set" + std::to_string(k) + ".spr" : name, data);
    return k;
}

int CSpritePack::AddPicture(const std::string& name, const CImage& image) { return AddRaw(image.EncodePng(), name); }

void CSpritePack::Write(const CMediaFolder& folder) const
{
    CPackWriter pack(1);
    for (const auto& entry : m_Entries)
        pack.AddEntry(entry.first, entry.second);
    folder.WritePack("media.qlp", pack.Build());
}

SSpriteSet OnePicturePerAnim(const std::string& texture, const std::vector<SPictureLayout>& pictures, int nDuration)
{
    SSpriteSet set;
    set.m_Textures.push_back(texture);
    for (const SPictureLayout& p : pictures)
    {
        SSpriteStep step;
        step.m_nFrame = AddPicture(set, 0, p.x, p.y, p.w, p.h, p.dx, p.dy);
        step.m_nDuration = nDuration;
        SSpriteAnim anim;
        anim.m_Steps.push_back(static_cast<int>(set.m_Steps.size()));
        set.m_Steps.push_back(step);
        set.m_Anims.push_back(anim);
    }
    return set;
}

CRecordingBatch::CRecordingBatch()
{
    g_pSprite = nullptr;
    D3DXCreateSprite(m_Device.GetDevice(), &g_pSprite);
}

CRecordingBatch::~CRecordingBatch()
{
    if (g_pSprite)
        g_pSprite->Release();
    g_pSprite = nullptr;
}

std::string ErrorLogText(const CMediaFolder& folder)
{
    Bytes data = ReadBinaryFile(folder.Root() + "/error.log");
    return std::string(data.begin(), data.end());
}
