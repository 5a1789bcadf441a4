#pragma once
// Shows one of the player's messages (resources/player_texts.h) in a message
// box owned by owner: the buttons given, no icon.
#include <windows.h>

#include "resources/player_texts.h"

inline int ShowPlayerMessage(HWND owner, const PlayerMessage& message, UINT buttons = MB_OK) {
    return MessageBoxW(owner, message.text, message.caption, buttons);
}
