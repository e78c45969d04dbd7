#pragma once

#include "platform/windows/win32/windef.h"

// The known folders of shell32.dll in our Win32 layer: the user's desktop, documents, downloads,
// videos, music and pictures. Here they are the folders the user-dirs file of the XDG base
// directories names (under $XDG_CONFIG_HOME or ~/.config), else the usual names under $HOME.
namespace win32 {

typedef GUID KNOWNFOLDERID;
typedef const KNOWNFOLDERID &REFKNOWNFOLDERID;

inline constexpr KNOWNFOLDERID FOLDERID_Desktop = { 0xB4BFCC3A, 0xDB2C, 0x424C,
	{ 0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41 } };
inline constexpr KNOWNFOLDERID FOLDERID_Documents = { 0xFDD39AD0, 0x238F, 0x46AF,
	{ 0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7 } };
inline constexpr KNOWNFOLDERID FOLDERID_Downloads = { 0x374DE290, 0x123F, 0x4565,
	{ 0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B } };
inline constexpr KNOWNFOLDERID FOLDERID_Videos = { 0x18989B1D, 0x99B5, 0x455B,
	{ 0x84, 0x1C, 0xAB, 0x7C, 0x74, 0xE4, 0xDD, 0xFC } };
inline constexpr KNOWNFOLDERID FOLDERID_Music = { 0x4BD8D571, 0x6D19, 0x48D3,
	{ 0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43 } };
inline constexpr KNOWNFOLDERID FOLDERID_Pictures = { 0x33E28130, 0x4E1E, 0x4676,
	{ 0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB } };

// The folder's path in a buffer the caller frees with CoTaskMemFree (also after a failure, when the
// path is null). E_INVALIDARG for a folder it does not know, E_FAIL without a home folder.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID p_folder_id, DWORD p_flags, HANDLE p_token, LPWSTR *r_path);

} // namespace win32
