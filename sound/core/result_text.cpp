/*
 * Finds a code's text by walking kResultTexts, the first match winning, else kUnknownResultText,
 * and copies it into destination.
 */
#include "core/result_text.h"

#include "core/player_texts.h"
#include "fixed_text.h"

uint32_t ResultText(int32_t code, char* destination, uint32_t size) {
    const char* text = kUnknownResultText;
    for (const ResultTextRow& row : kResultTexts) {
        if (row.code == code) {
            text = row.text;
            break;
        }
    }
    CopyText(destination, size, text);
    return size;
}
