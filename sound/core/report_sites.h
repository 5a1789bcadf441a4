#pragma once
// The places that the library's reports and raises name. The player sees them
// in a message box and may quote them to the publisher, so they are fixed
// locations of the library as shipped: a file name and a line number that
// stay the same whatever these sources look like. They are not positions in
// these sources.
//
// SOUND_REPORT_SITES is the one list of them. Each site becomes a constant of
// report_site (report_site::kOpenDevice, ...) and a row of kReportSites; the
// sites of the steps of loading a whole sound and of opening a stream are
// given as one row per source (wave, Ogg Vorbis), which also makes the record
// of those steps (kWaveLoad, kWaveStreamOpen, ...).
#include <cstdint>

// How a site tells of its failure.
enum class ReportKind {
    kMessageBox,   // a failed call, shown to the player in a message box
    kDebugOutput,  // a failed call, or a refusal, that only goes to the debugger output
    kRaise,        // a SoundException raised to the caller
};

struct ReportSite {
    const char* file;
    int32_t line;
    ReportKind kind;
};

// The sites at which the steps of loading a whole sound report, for one
// source.
struct WholeLoadSites {
    ReportSite createBuffer;
    ReportSite queryBuffer8;
    ReportSite lock;
    ReportSite unlock;
    ReportSite query3D;
};

// The sites at which the steps of opening a stream report, for one source.
struct StreamOpenSites {
    ReportSite createBuffer;
    ReportSite queryBuffer8;
    ReportSite queryNotify;
    ReportSite query3D;
};

namespace report_site {
inline constexpr char kSoundObjectFile[] = "sound_buffer.cpp";
inline constexpr char k3DParametersFile[] = "sound3d_params.cpp";
inline constexpr char kVorbisSoundFile[] = "vorbis_sound.cpp";
inline constexpr char kSoundTableFile[] = "sound_table.cpp";
inline constexpr char kEntryTableFile[] = "sound_api.cpp";
}  // namespace report_site

// SITE(name, file, line, kind): one site.
// WHOLE_LOAD(source, file, createBuffer, queryBuffer8, lock, unlock, query3D):
// the message-box sites k<source>CreateBuffer, ... of loading a whole sound of
// that source, with their lines, and their record k<source>Load.
// STREAM_OPEN(source, file, createBuffer, queryBuffer8, queryNotify, query3D):
// the same for opening a stream, and their record k<source>Open.
#define SOUND_REPORT_SITES(SITE, WHOLE_LOAD, STREAM_OPEN)                      \
    /* Opening the device for the game. */                                     \
    SITE(kOpenDevice, kEntryTableFile, 60, kMessageBox)                        \
    SITE(kCooperativeLevel, kEntryTableFile, 66, kMessageBox)                  \
    /* The sound table. */                                                     \
    SITE(kSoundTableFull, kSoundTableFile, 50, kRaise)                         \
    SITE(kNoFreeSource, kSoundTableFile, 198, kRaise)                          \
    SITE(kSoundSetNotFound, kSoundTableFile, 243, kRaise)                      \
    /* Loading a whole wave image. */                                          \
    SITE(kNotWaveImage, kSoundObjectFile, 244, kRaise)                         \
    SITE(kWaveWithoutSound, kSoundObjectFile, 255, kDebugOutput)               \
    WHOLE_LOAD(Wave, kSoundObjectFile, 261, 267, 279, 287, 295)                \
    /* Playback. */                                                            \
    SITE(kPlayRewind, kSoundObjectFile, 327, kMessageBox)                      \
    SITE(kPlayLooping, kSoundObjectFile, 343, kMessageBox)                     \
    SITE(kPlayOnce, kSoundObjectFile, 345, kMessageBox)                        \
    SITE(kGetStatus, kSoundObjectFile, 380, kMessageBox)                       \
    SITE(kPauseStop, kSoundObjectFile, 410, kMessageBox)                       \
    SITE(kStopRewind, kSoundObjectFile, 434, kMessageBox)                      \
    SITE(kSetVolume, kSoundObjectFile, 470, kMessageBox)                       \
    SITE(kSetPan, kSoundObjectFile, 500, kMessageBox)                          \
    SITE(kSetFrequency, kSoundObjectFile, 529, kMessageBox)                    \
    /* Duplicating a sound into another. */                                    \
    SITE(kDuplicate, kSoundObjectFile, 612, kMessageBox)                       \
    SITE(kDuplicateQueryBuffer8, kSoundObjectFile, 618, kMessageBox)           \
    SITE(kDuplicateRewind, kSoundObjectFile, 623, kMessageBox)                 \
    SITE(kDuplicateQuery3D, kSoundObjectFile, 630, kMessageBox)                \
    /* Position and level. */                                                  \
    SITE(kGetPosition, kSoundObjectFile, 711, kMessageBox)                     \
    SITE(kLevelPosition, kSoundObjectFile, 730, kMessageBox)                   \
    SITE(kLevelCaps, kSoundObjectFile, 734, kMessageBox)                       \
    /* The stream thread: asking whether it runs, and ending it by force. */   \
    SITE(kStreamThreadExitCode, kSoundObjectFile, 877, kMessageBox)            \
    SITE(kStreamThreadTerminate, kSoundObjectFile, 838, kMessageBox)           \
    /* Opening a stream, wave and Ogg Vorbis, and the stream thread's work. */ \
    STREAM_OPEN(WaveStream, kSoundObjectFile, 932, 938, 945, 971)              \
    STREAM_OPEN(VorbisStream, kVorbisSoundFile, 179, 185, 192, 224)            \
    SITE(kStreamNotifyPositions, kSoundObjectFile, 1010, kMessageBox)          \
    SITE(kStreamLock, kSoundObjectFile, 1067, kMessageBox)                     \
    SITE(kStreamRewind, kSoundObjectFile, 1190, kMessageBox)                   \
    /* An Ogg Vorbis sound, whole or streamed, without samples. */             \
    SITE(kVorbisWithoutSound, kVorbisSoundFile, 176, kDebugOutput)             \
    /* Decoding a whole Ogg Vorbis sound into its buffer. */                   \
    WHOLE_LOAD(Vorbis, kVorbisSoundFile, 284, 292, 305, 313, 320)              \
    /* The 3-D update. */                                                      \
    SITE(kSetAll3DParameters, k3DParametersFile, 41, kDebugOutput)

namespace report_site {

#define SOUND_SITE_CONSTANT(name, file, line, kind) \
    inline constexpr ReportSite name = {file, line, ReportKind::kind};
#define SOUND_WHOLE_LOAD_CONSTANTS(source, file, create, query8, lock, unlock, query3D)          \
    SOUND_SITE_CONSTANT(k##source##CreateBuffer, file, create, kMessageBox)                      \
    SOUND_SITE_CONSTANT(k##source##QueryBuffer8, file, query8, kMessageBox)                      \
    SOUND_SITE_CONSTANT(k##source##Lock, file, lock, kMessageBox)                                \
    SOUND_SITE_CONSTANT(k##source##Unlock, file, unlock, kMessageBox)                            \
    SOUND_SITE_CONSTANT(k##source##Query3D, file, query3D, kMessageBox)                          \
    inline constexpr WholeLoadSites k##source##Load = {k##source##CreateBuffer,                  \
                                                       k##source##QueryBuffer8, k##source##Lock, \
                                                       k##source##Unlock, k##source##Query3D};
#define SOUND_STREAM_OPEN_CONSTANTS(source, file, create, query8, notify, query3D) \
    SOUND_SITE_CONSTANT(k##source##CreateBuffer, file, create, kMessageBox)        \
    SOUND_SITE_CONSTANT(k##source##QueryBuffer8, file, query8, kMessageBox)        \
    SOUND_SITE_CONSTANT(k##source##QueryNotify, file, notify, kMessageBox)         \
    SOUND_SITE_CONSTANT(k##source##Query3D, file, query3D, kMessageBox)            \
    inline constexpr StreamOpenSites k##source##Open = {                           \
        k##source##CreateBuffer, k##source##QueryBuffer8, k##source##QueryNotify,  \
        k##source##Query3D};
SOUND_REPORT_SITES(SOUND_SITE_CONSTANT, SOUND_WHOLE_LOAD_CONSTANTS, SOUND_STREAM_OPEN_CONSTANTS)
#undef SOUND_STREAM_OPEN_CONSTANTS
#undef SOUND_WHOLE_LOAD_CONSTANTS
#undef SOUND_SITE_CONSTANT

}  // namespace report_site

// Every site, for the tests that walk them all.
#define SOUND_SITE_ROW(name, file, line, kind) report_site::name,
#define SOUND_WHOLE_LOAD_ROWS(source, file, create, query8, lock, unlock, query3D) \
    report_site::k##source##CreateBuffer, report_site::k##source##QueryBuffer8,    \
        report_site::k##source##Lock, report_site::k##source##Unlock,              \
        report_site::k##source##Query3D,
#define SOUND_STREAM_OPEN_ROWS(source, file, create, query8, notify, query3D)   \
    report_site::k##source##CreateBuffer, report_site::k##source##QueryBuffer8, \
        report_site::k##source##QueryNotify, report_site::k##source##Query3D,
inline constexpr ReportSite kReportSites[] = {
    SOUND_REPORT_SITES(SOUND_SITE_ROW, SOUND_WHOLE_LOAD_ROWS, SOUND_STREAM_OPEN_ROWS)};
#undef SOUND_STREAM_OPEN_ROWS
#undef SOUND_WHOLE_LOAD_ROWS
#undef SOUND_SITE_ROW
