#include "core/result_text.h"

#include "fixed_text.h"
#include "core/result_codes.h"

namespace {

struct ResultRow {
    int32_t code;
    const char* text;
};

const ResultRow kRows[] = {
    {result_code::kOk, "S_OK: 処理は成功しました。"},
    {result_code::kNoVirtualization,
     "DS_NO_VIRTUALIZATION: 3D 仮想化を使えないため、ステレオで再生されます。"},
    {result_code::kUnsupported, "DSERR_UNSUPPORTED: この機能はサポートされていません。"},
    {result_code::kNoInterface, "DSERR_NOINTERFACE: 要求されたインターフェイスがありません。"},
    {result_code::kGeneric, "DSERR_GENERIC: サウンドデバイスで原因不明のエラーが起きました。"},
    {result_code::kNoAggregation, "DSERR_NOAGGREGATION: このオブジェクトは集約できません。"},
    {result_code::kAccessDenied, "DSERR_ACCESSDENIED: アクセスが拒否されました。"},
    {result_code::kOutOfMemory, "DSERR_OUTOFMEMORY: メモリが足りません。"},
    {result_code::kInvalidParam, "DSERR_INVALIDPARAM: 引数が正しくありません。"},
    {result_code::kAllocated, "DSERR_ALLOCATED: サウンドデバイスは他で使用中です。"},
    {result_code::kControlUnavail,
     "DSERR_CONTROLUNAVAIL: バッファはこのコントロールを持っていません。"},
    {result_code::kInvalidCall, "DSERR_INVALIDCALL: 現在の状態ではこの呼び出しはできません。"},
    {result_code::kPrioLevelNeeded, "DSERR_PRIOLEVELNEEDED: 協調レベルが足りません。"},
    {result_code::kBadFormat, "DSERR_BADFORMAT: このウェーブ形式は再生できません。"},
    {result_code::kNoDriver, "DSERR_NODRIVER: サウンドドライバが見つかりません。"},
    {result_code::kAlreadyInitialized, "DSERR_ALREADYINITIALIZED: すでに初期化されています。"},
    {result_code::kBufferLost, "DSERR_BUFFERLOST: バッファのメモリが失われました。"},
    {result_code::kOtherAppHasPrio,
     "DSERR_OTHERAPPHASPRIO: 他のアプリケーションが優先権を持っています。"},
    {result_code::kUninitialized, "DSERR_UNINITIALIZED: サウンドデバイスが初期化されていません。"},
    {result_code::kBufferTooSmall, "DSERR_BUFFERTOOSMALL: バッファが小さすぎます。"},
    {result_code::kDs8Required, "DSERR_DS8_REQUIRED: DirectSound 8 のインターフェイスが必要です。"},
    {result_code::kSendLoop, "DSERR_SENDLOOP: エフェクトの送り先が循環しています。"},
    {result_code::kBadSendBufferGuid,
     "DSERR_BADSENDBUFFERGUID: 送り先バッファの GUID が不正です。"},
    {result_code::kFxUnavailable, "DSERR_FXUNAVAILABLE: 要求されたエフェクトを使えません。"},
    {result_code::kObjectNotFound,
     "DSERR_OBJECTNOTFOUND: 要求されたオブジェクトが見つかりません。"},
};

const char kDefaultText[] = "不明なエラーです。";

}  // namespace

uint32_t ResultText(int32_t code, char* destination, uint32_t size) {
    const char* text = kDefaultText;
    for (const ResultRow& row : kRows) {
        if (row.code == code) {
            text = row.text;
            break;
        }
    }
    CopyText(destination, size, text);
    return size;
}
