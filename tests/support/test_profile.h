// A profile made current for one test, so that the checkpoints save its progress; the profile list is
// emptied again when the object goes.
#pragma once

#include "platform/system.h"
#include "shell/player_files.h"

class CTestProfile
{
public:
    explicit CTestProfile(const wchar_t* pszName)
    {
        UserProfile* pProfile = new UserProfile();
        StringCchCopyW(pProfile->name, 12, pszName);
        g_Profiles.Add(pProfile);
        g_iCurrentProfile = g_Profiles.GetSize() - 1;
    }
    ~CTestProfile()
    {
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
    }
    CTestProfile(const CTestProfile&) = delete;
    CTestProfile& operator=(const CTestProfile&) = delete;
};
