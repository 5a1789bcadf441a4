#pragma once
// The WinINet calls that a transfer makes, as one table: the system's by
// default; a test may hand a table that records each call before it passes
// it on, and so see which handle was used when.
#include <windows.h>
#include <wininet.h>

struct WinInetApi {
    decltype(&InternetAttemptConnect) attemptConnect;
    decltype(&InternetOpenA) open;
    decltype(&InternetSetOptionA) setOption;
    decltype(&InternetSetStatusCallbackA) setStatusCallback;
    decltype(&InternetConnectA) connect;
    decltype(&HttpOpenRequestA) openRequest;
    decltype(&HttpAddRequestHeadersA) addRequestHeaders;
    decltype(&HttpSendRequestA) sendRequest;
    decltype(&HttpQueryInfoA) queryInfo;
    decltype(&InternetReadFileExA) readFileEx;
    decltype(&InternetCloseHandle) closeHandle;
};

// The system's WinINet.
const WinInetApi& SystemWinInet();
