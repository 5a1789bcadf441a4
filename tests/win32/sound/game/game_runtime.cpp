// What the run-time objects of the game's compiler would bring to a program,
// reduced to what the test game needs: none of them exist on this machine,
// and the program imports the compiler's C run-time DLL (msvcr100.dll) alone.
extern "C" void __cdecl exit(int status);
extern "C" int __cdecl __getmainargs(int* argc, char*** argv, char*** environment, int wildcards,
                                     int* startInfo);

// Programs that take no arguments define main without them; the call is the
// same for both.
int main(int argc, char** argv);

// The floating-point support marker that the compiler references.
extern "C" int _fltused = 0;

// The table of virtual operations of type_info, which every type description
// of a catch clause points at. Catch clauses are matched by name, so nothing
// reads it.
extern "C" const void* const typeInfoTable[1] __asm__("??_7type_info@@6B@") = {nullptr};

extern "C" int mainCRTStartup() {
    int argc = 0;
    char** argv = nullptr;
    char** environment = nullptr;
    int startInfo = 0;
    __getmainargs(&argc, &argv, &environment, 0, &startInfo);
    exit(main(argc, argv));
    return 0;
}
