#pragma once
// Every text the launcher shows the player outside its dialog templates: the
// message boxes with their captions, the start button's install label and
// the news pane's no-news page. Players know these texts: they are kept
// exactly. UTF-16, as the wide window calls take them.

// A message box's text and caption.
struct PlayerMessage {
    const wchar_t* text;
    const wchar_t* caption;
};

// launcher.ini cannot be read.
inline constexpr PlayerMessage kConfigMissing = {L"設定ﾌｧｲﾙが見つかりません", L"ini読み込みｴﾗｰ"};

// The download dialog's failures.
inline constexpr PlayerMessage kNoConnection = {L"ｲﾝﾀｰﾈｯﾄに接続できません", L"connection error"};
inline constexpr PlayerMessage kNoSession = {L"ｲﾝﾀｰﾈｯﾄに接続できません", L"session error"};
inline constexpr PlayerMessage kCannotOpenUrl = {L"ﾈｯﾄﾜｰｸ上のﾌｧｲﾙに接続できません", L"open error"};
inline constexpr PlayerMessage kServerBusy = {
    L"ただいまサーバーが混み合っております。\n時間をおいてもう一度アクセスして下さい。",
    L"file download error"};
inline constexpr PlayerMessage kDownloadFailed = {L"ﾌｧｲﾙのﾀﾞｳﾝﾛｰﾄﾞに失敗しました",
                                                  L"file download error"};
// Its text follows the path of the file that cannot be written.
inline constexpr PlayerMessage kCannotWrite = {L" を出力用にｵｰﾌﾟﾝできません", L"file write error"};

// The update check.
inline constexpr PlayerMessage kUpToDate = {L"更新の必要はありません", L"version check"};
inline constexpr PlayerMessage kUpdateUnverified = {L"更新ﾌｧｲﾙを確認できません", L"version check"};

// The start button without DirectX 9.0c: the message alone (OK), or the offer
// to run the DirectX installer (OK and Cancel).
inline constexpr PlayerMessage kDirectXNeeded = {
    L"本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
    L"本作のインストールの前に、DirectX9.0cをインストールして下さい。",
    L"DirectXﾊﾞｰｼﾞｮﾝﾁｪｯｸ"};
inline constexpr PlayerMessage kDirectXOffer = {
    L"本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
    L"本作のインストールの前に、DirectX9.0cをインストールします。\n"
    L"よろしければ「ＯＫ」ボタンをクリックしてください。",
    L"DirectXﾊﾞｰｼﾞｮﾝﾁｪｯｸ"};

// The start button's label while it installs the game or DirectX.
inline constexpr wchar_t kInstallLabel[] = L"ｹﾞｰﾑのｲﾝｽﾄｰﾙ";

// The news pane's page when no news page is stored.
inline constexpr wchar_t kNoNewsAddress[] = L"about:ニュースはありません";
