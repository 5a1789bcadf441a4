#pragma once
// The DirectSound and COM result codes that the library gives a text of its
// own. They are plain numbers here so that the platform-free code can name
// them; the Windows build checks them against the system headers.
#include <cstdint>

namespace result_code {
constexpr int32_t kOk = 0x00000000;
constexpr int32_t kNoVirtualization = 0x0878000A;
constexpr int32_t kUnsupported = static_cast<int32_t>(0x80004001);
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);
constexpr int32_t kGeneric = static_cast<int32_t>(0x80004005);
constexpr int32_t kNoAggregation = static_cast<int32_t>(0x80040110);
constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80070005);
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);
constexpr int32_t kInvalidParam = static_cast<int32_t>(0x80070057);
constexpr int32_t kAllocated = static_cast<int32_t>(0x8878000A);
constexpr int32_t kControlUnavail = static_cast<int32_t>(0x8878001E);
constexpr int32_t kInvalidCall = static_cast<int32_t>(0x88780032);
constexpr int32_t kPrioLevelNeeded = static_cast<int32_t>(0x88780046);
constexpr int32_t kBadFormat = static_cast<int32_t>(0x88780064);
constexpr int32_t kNoDriver = static_cast<int32_t>(0x88780078);
constexpr int32_t kAlreadyInitialized = static_cast<int32_t>(0x88780082);
constexpr int32_t kBufferLost = static_cast<int32_t>(0x88780096);
constexpr int32_t kOtherAppHasPrio = static_cast<int32_t>(0x887800A0);
constexpr int32_t kUninitialized = static_cast<int32_t>(0x887800AA);
constexpr int32_t kBufferTooSmall = static_cast<int32_t>(0x887800B4);
constexpr int32_t kDs8Required = static_cast<int32_t>(0x887800BE);
constexpr int32_t kSendLoop = static_cast<int32_t>(0x887800C8);
constexpr int32_t kBadSendBufferGuid = static_cast<int32_t>(0x887800D2);
constexpr int32_t kFxUnavailable = static_cast<int32_t>(0x887800DC);
constexpr int32_t kObjectNotFound = static_cast<int32_t>(0x88781161);
}  // namespace result_code
