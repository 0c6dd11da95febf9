// The two ways Windows tells the installed DirectX version: the DxDiag provider through COM, and the
// version resources of the system's DirectX libraries. Here the provider reports the version our
// graphics layer stands in for, 9.0c, when an OpenGL context with what the game needs can be made (it
// tries with a hidden window of its own), and is missing otherwise. Linux has no system folder of
// DirectX libraries, so the version resources are found only where a test supplies them.
#pragma once

#include "platform/types.h"

#include <string>

struct GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID CLSID;
typedef GUID IID;
extern const CLSID CLSID_DxDiagProvider;
extern const IID IID_IDxDiagProvider;
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

typedef wchar_t* BSTR;
enum VARENUM
{
    VT_EMPTY = 0,
    VT_BSTR = 8,
    VT_UI4 = 19,
};
struct VARIANT
{
    WORD vt;
    DWORD ulVal;
    BSTR bstrVal; // owned by the variant until VariantClear
};
void VariantInit(VARIANT* pVar);
HRESULT VariantClear(VARIANT* pVar);

struct DXDIAG_INIT_PARAMS
{
    DWORD dwSize;
    DWORD dwDxDiagHeaderVersion;
    BOOL bAllowWHQLChecks;
    void* pReserved;
};

class IDxDiagContainer
{
public:
    HRESULT GetChildContainer(const wchar_t* pwszContainer, IDxDiagContainer** ppInstance);
    HRESULT GetProp(const wchar_t* pwszPropName, VARIANT* pvarProp);
    void Release();
};

class IDxDiagProvider
{
public:
    HRESULT Initialize(DXDIAG_INIT_PARAMS* pParams);
    HRESULT GetRootContainer(IDxDiagContainer** ppInstance);
    void Release();
};

HRESULT CoInitialize(void* pvReserved);
void CoUninitialize();
HRESULT CoCreateInstance(const CLSID& rclsid, void* pUnkOuter, DWORD dwClsContext, const IID& riid, void** ppv);

// Version resources.
struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
};
UINT GetSystemDirectoryW(wchar_t* pszBuffer, UINT uSize);
DWORD GetFileVersionInfoSizeW(const wchar_t* pszFileName, DWORD* pdwHandle);
BOOL GetFileVersionInfoW(const wchar_t* pszFileName, DWORD dwHandle, DWORD dwLen, void* pData);
BOOL VerQueryValueW(const void* pBlock, const wchar_t* pszSubBlock, void** ppBuffer, UINT* puLen);
