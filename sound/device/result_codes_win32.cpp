// The library's own numbers for the result codes are those of the platform.
#include "device/direct_sound_win32.h"

#include "core/result_codes.h"

// Each check stops the build if one of the library's codes differs from the platform's, so results
// pass between the two without any translation. This first one is a success code, not an error.
static_assert(result_code::kNoVirtualization == DS_NO_VIRTUALIZATION, "");
static_assert(result_code::kUnsupported == DSERR_UNSUPPORTED, "");
static_assert(result_code::kNoInterface == DSERR_NOINTERFACE, "");
static_assert(result_code::kGeneric == DSERR_GENERIC, "");
static_assert(result_code::kNoAggregation == DSERR_NOAGGREGATION, "");
static_assert(result_code::kAccessDenied == DSERR_ACCESSDENIED, "");
static_assert(result_code::kOutOfMemory == DSERR_OUTOFMEMORY, "");
static_assert(result_code::kInvalidParam == DSERR_INVALIDPARAM, "");
static_assert(result_code::kAllocated == DSERR_ALLOCATED, "");
static_assert(result_code::kControlUnavail == DSERR_CONTROLUNAVAIL, "");
static_assert(result_code::kInvalidCall == DSERR_INVALIDCALL, "");
static_assert(result_code::kPrioLevelNeeded == DSERR_PRIOLEVELNEEDED, "");
static_assert(result_code::kBadFormat == DSERR_BADFORMAT, "");
static_assert(result_code::kNoDriver == DSERR_NODRIVER, "");
static_assert(result_code::kAlreadyInitialized == DSERR_ALREADYINITIALIZED, "");
// The code a buffer returns when its memory must be restored before it can play again.
static_assert(result_code::kBufferLost == DSERR_BUFFERLOST, "");
static_assert(result_code::kOtherAppHasPrio == DSERR_OTHERAPPHASPRIO, "");
static_assert(result_code::kUninitialized == DSERR_UNINITIALIZED, "");
static_assert(result_code::kBufferTooSmall == DSERR_BUFFERTOOSMALL, "");
// This one and the codes after it belong to the eighth interface generation's effects and sends.
static_assert(result_code::kDs8Required == DSERR_DS8_REQUIRED, "");
static_assert(result_code::kSendLoop == DSERR_SENDLOOP, "");
static_assert(result_code::kBadSendBufferGuid == DSERR_BADSENDBUFFERGUID, "");
static_assert(result_code::kFxUnavailable == DSERR_FXUNAVAILABLE, "");
static_assert(result_code::kObjectNotFound == DSERR_OBJECTNOTFOUND, "");
