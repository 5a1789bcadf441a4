#pragma once
// Every fixed text of the library that reaches the player (in a report's
// message box) or the game (in a SoundException, the debugger output or its
// report callback), in one place: code page 932 bytes, as the reports carry
// them (the message box shows them wide).
#include <cstdint>

#include "core/result_codes.h"

// The message box of a report: its caption, and the place after the text.
inline constexpr char kReportCaption[] = "サウンドエラー";
inline constexpr char kLocationFormat[] = "\n\n場所: %s (%d 行目)";
// A failed system call: the text before the place.
inline constexpr char kSystemErrorFormat[] =
    "システムの呼び出しが失敗しました (エラー コード %lu)。";

// A SoundException: "heading file LF label line LF message", and the closing
// text after a message that ends with a value.
inline constexpr char kExceptionHeading[] = "サウンドライブラリのエラー: ";
inline constexpr char kExceptionLineLabel[] = "行: ";
inline constexpr char kExceptionClosing[] = ")";

// The text of each DirectSound or COM result a report names, and of any other.
struct ResultTextRow {
    int32_t code;
    const char* text;
};
inline constexpr ResultTextRow kResultTexts[] = {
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
inline constexpr char kUnknownResultText[] = "不明なエラーです。";

// Why a wave image is refused (the verdicts of core/wave_chunks.h).
inline constexpr char kNotWaveText[] = "WAVE データとして読めないイメージです。";
inline constexpr char kWaveIncompleteText[] =
    "WAVE データに fmt チャンクか data チャンクがありません。";
inline constexpr char kWaveTruncatedText[] =
    "WAVE データの fmt チャンクか data チャンクが途切れています。";
inline constexpr char kWaveFormatTooShortText[] = "WAVE データの fmt チャンクが短すぎます。";
inline constexpr char kWaveWithoutSoundText[] = "WAVE データに音がありません (0 サンプル)。";
inline constexpr char kWaveTooLargeText[] = "WAVE データが大きすぎます (4 GB 以上)。";
// An Ogg Vorbis sound without samples.
inline constexpr char kVorbisWithoutSoundText[] =
    "Ogg Vorbis データに音がありません (0 サンプル)。";

// The sound table: its raises (a value and the closing text follow each) and
// the line for a set that loads when it is played.
inline constexpr char kTableFullText[] = "サウンドセットをこれ以上登録できません (登録できる数: ";
inline constexpr char kNoFreeSourceText[] =
    "サウンドを読み込む空きスロットがありません (スロット数: ";
inline constexpr char kSetNotFoundText[] = "サウンドセットが見つかりません (キー: ";
inline constexpr char kOnDemandFormat[] = "サウンドセット %u は再生するときに読み込みます";

// A stream thread that did not end in time, before it is ended by force.
inline constexpr char kStreamThreadTerminateFormat[] =
    "ストリームのスレッドが %lu ms 以内に終わらないため、強制終了します (%s)。";
