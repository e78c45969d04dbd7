#pragma once

#include "platform/windows/win32/ole32.h"

// dwrite.dll of our Win32 layer: the DirectWrite factory and the font collection and fallback
// interfaces the OS layer keeps. System fonts are not served yet, so creating a factory fails.
namespace win32 {

enum DWRITE_FACTORY_TYPE : int32_t {
	DWRITE_FACTORY_TYPE_SHARED,
	DWRITE_FACTORY_TYPE_ISOLATED,
};

struct IDWriteFontCollection : IUnknown {};
struct IDWriteFontFallback : IUnknown {};

struct IDWriteFactory : IUnknown {
	virtual HRESULT GetSystemFontCollection(IDWriteFontCollection **r_collection, BOOL p_check_for_updates) = 0;
};

struct IDWriteFactory2 : IDWriteFactory {
	virtual HRESULT GetSystemFontFallback(IDWriteFontFallback **r_fallback) = 0;
};

inline constexpr IID IID_IDWriteFactory =
		{ 0xb859ee5a, 0xd838, 0x4b5b, { 0xa2, 0xe8, 0x1a, 0xdc, 0x7d, 0x93, 0xdb, 0x48 } };
inline constexpr IID IID_IDWriteFactory2 =
		{ 0x0439fc60, 0xca44, 0x4994, { 0x8d, 0xee, 0x3a, 0x9a, 0xd7, 0xb1, 0xf8, 0xca } };

HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE p_type, REFIID p_iid, IUnknown **r_factory);

} // namespace win32
