#include "device/game_boundary_win32.h"

#include <windows.h>

#include <cstdint>

namespace game_boundary {

namespace {

// The throw description that the game compiler's run-time reads from a C++
// exception on 32-bit x86: the thrown type is described by name, and catch
// clauses match on that name. Layouts and values are those of that run-time.
struct TypeDescriptor {
    const void* typeInfoTable;
    void* spare;  // the run-time may cache a demangled name here
    char name[24];
};

struct CatchableType {
    uint32_t properties;
    TypeDescriptor* type;
    int32_t memberDisplacement;
    int32_t virtualBaseDisplacement;  // -1: no virtual base
    int32_t displacementInVirtualBase;
    uint32_t size;
    const void* copyFunction;  // null: copied bit for bit
};

struct CatchableTypeArray {
    int32_t count;
    const CatchableType* types[1];
};

struct ThrowInfo {
    uint32_t attributes;
    const void* destructor;  // null: nothing to destroy
    const void* forwardCompatibility;
    const CatchableTypeArray* catchableTypes;
};

constexpr ULONG_PTR kCxxMagic = 0x19930520;
constexpr uint32_t kSimpleType = 1;

// The decorated name of "struct SoundException" in the game compiler's scheme.
TypeDescriptor soundExceptionType = {nullptr, nullptr, ".?AUSoundException@@"};
const CatchableType soundExceptionCatchable = {kSimpleType, &soundExceptionType,    0,      -1,
                                               0,           sizeof(SoundException), nullptr};
const CatchableTypeArray soundExceptionCatchables = {1, {&soundExceptionCatchable}};
const ThrowInfo soundExceptionThrowInfo = {0, nullptr, nullptr, &soundExceptionCatchables};

}  // namespace

void RaiseForGame(SoundContext& context, const SoundException& exception) {
    // The object that the game's handler copies its catch parameter from.
    // Raises do not overlap (they compose in one shared instance), so one
    // will do.
    context.raisedForGame = exception;
    const ULONG_PTR arguments[3] = {kCxxMagic, reinterpret_cast<ULONG_PTR>(&context.raisedForGame),
                                    reinterpret_cast<ULONG_PTR>(&soundExceptionThrowInfo)};
    RaiseException(kGameCppExceptionCode, EXCEPTION_NONCONTINUABLE, 3, arguments);
    // The game does not return into a non-continuable exception.
    std::terminate();
}

}  // namespace game_boundary
