// Sprite-set fixtures: a private game folder whose "media.qlp" holds sprite descriptions made by the
// kit's writer and small pictures for their textures, and a sprite batch on a recording device.
#pragma once

#include "media/sprite.h"
#include "media_fixture.h"
#include "platform/recording_device.h"
#include "writers/image.h"
#include "writers/sprite_writer.h"

#include <string>
#include <vector>

class CSpritePack
{
public:
    // Entries are numbered in the order they are added.
    int AddSet(const SSpriteSet& set, const std::string& name = "");
    int AddRaw(const Bytes& data, const std::string& name = "");
    int AddPicture(const std::string& name, const CImage& image);
    int AddPicture(const std::string& name, int w = 16, int h = 16) { return AddPicture(name, CImage(w, h)); }
    // Writes the pack into the folder's "Resources".
    void Write(const CMediaFolder& folder) const;

private:
    std::vector<std::pair<std::string, Bytes>> m_Entries;
};

// A set of one texture and one picture per animation: animation i shows rectangle i, a w x h cut at
// (x, y) placed at (dx, dy), for one step of the given duration.
struct SPictureLayout
{
    int x, y, w, h, dx, dy;
};
SSpriteSet OnePicturePerAnim(const std::string& texture, const std::vector<SPictureLayout>& pictures,
                             int nDuration = 10);

// The recording device with the frame's sprite batch on it (g_pSprite) for the life of the object.
class CRecordingBatch
{
public:
    CRecordingBatch();
    ~CRecordingBatch();
    IDirect3DDevice9* GetDevice() { return m_Device.GetDevice(); }
    // Runs the drawing between Begin and End and returns the sprites drawn.
    template <typename F> std::vector<SDrawRecord> Record(F draw)
    {
        m_Device.ClearDraws();
        g_pSprite->Begin(0x14);
        draw();
        g_pSprite->End();
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& record : m_Device.GetDraws())
            if (record.m_eKind == DRAW_SPRITE)
                sprites.push_back(record);
        return sprites;
    }

private:
    CRecordingDevice m_Device;
};

std::string ErrorLogText(const CMediaFolder& folder);
