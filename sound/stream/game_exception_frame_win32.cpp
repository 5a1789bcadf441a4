#include "stream/game_exception_frame_win32.h"

#include <windows.h>

#include "core/game_boundary.h"

namespace {

// A registration record of the platform's chain (the next record, then the
// handler), followed by what the handler needs to resume in the function
// that registered it.
struct TakingFrame {
    TakingFrame* next;
    PEXCEPTION_ROUTINE handler;
    // __builtin_setjmp's buffer: the frame, the resume address, the stack.
    void* resume[5];
};

// The head of this thread's chain: the first word of its thread block, at
// fs:0.
TakingFrame* ChainHead() {
    TakingFrame* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(TakingFrame* head) {
    __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

EXCEPTION_DISPOSITION NTAPI TakeGameException(EXCEPTION_RECORD* record, void* establisher, CONTEXT*,
                                              void*) {
    // Passing by while a frame further out is taking an exception, or an
    // exception of another kind: nothing to do here.
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0 ||
        record->ExceptionCode != game_boundary::kGameCppExceptionCode) {
        return ExceptionContinueSearch;
    }
    TakingFrame* frame = static_cast<TakingFrame*>(establisher);
    // Unwinds every frame registered after this one, the dispatcher's own
    // among them; this one is the chain's head when it returns.
    RtlUnwind(frame, nullptr, record, nullptr);
    SetChainHead(frame->next);
    __builtin_longjmp(frame->resume, 1);
}

}  // namespace

bool RunTakingGameExceptions(void (*function)(void*), void* argument) {
    // Static storage would be shared by every thread; the frame must live on
    // this thread's stack, where the platform looks for it.
    TakingFrame frame;
    frame.handler = TakeGameException;
    if (__builtin_setjmp(frame.resume) != 0) return false;
    frame.next = ChainHead();
    SetChainHead(&frame);
    function(argument);
    SetChainHead(frame.next);
    return true;
}
