/*
 * Fills the table once, on the first call, with the system's WinINet functions in field order;
 * later calls return that same table.
 */
#include "online/transport/wininet_api_win32.h"

const WinInetApi& SystemWinInet() {
    static const WinInetApi api = {
        InternetAttemptConnect,     InternetOpenA,       InternetSetOptionA,
        InternetSetStatusCallbackA, InternetConnectA,    HttpOpenRequestA,
        HttpAddRequestHeadersA,     HttpSendRequestA,    HttpQueryInfoA,
        InternetReadFileExA,        InternetCloseHandle,
    };
    return api;
}
