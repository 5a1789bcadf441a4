#pragma once
// The places that the library's reports and raises name. The player sees them
// in a message box and may quote them to the publisher, so they are fixed
// locations of the library as shipped: a file name and a line number that
// stay the same whatever these sources look like. They are not positions in
// these sources.
#include <cstdint>

// How a site tells of its failure.
enum class ReportKind {
    kMessageBox,   // a failed DirectSound call, shown to the player (ReportFailure)
    kDebugOutput,  // a failed call that only goes to the debugger output (TraceFailure)
    kRaise,        // a SoundException raised to the caller
};

struct ReportSite {
    const char* file;
    int32_t line;
    ReportKind kind;
};

namespace report_site {

inline constexpr char kSoundObjectFile[] = "sound_buffer.cpp";
inline constexpr char k3DParametersFile[] = "sound3d_params.cpp";
inline constexpr char kVorbisSoundFile[] = "vorbis_sound.cpp";
inline constexpr char kSoundTableFile[] = "sound_table.cpp";
inline constexpr char kEntryTableFile[] = "sound_api.cpp";

// Opening the device for the game.
inline constexpr ReportSite kOpenDevice = {kEntryTableFile, 60, ReportKind::kMessageBox};
inline constexpr ReportSite kCooperativeLevel = {kEntryTableFile, 66, ReportKind::kMessageBox};

// The sound table.
inline constexpr ReportSite kSoundTableFull = {kSoundTableFile, 50, ReportKind::kRaise};
inline constexpr ReportSite kNoFreeSource = {kSoundTableFile, 198, ReportKind::kRaise};
inline constexpr ReportSite kSoundSetNotFound = {kSoundTableFile, 243, ReportKind::kRaise};

// Loading a whole wave image.
inline constexpr ReportSite kNotWaveImage = {kSoundObjectFile, 244, ReportKind::kRaise};
inline constexpr ReportSite kCreateBuffer = {kSoundObjectFile, 261, ReportKind::kMessageBox};
inline constexpr ReportSite kQueryBuffer8 = {kSoundObjectFile, 267, ReportKind::kMessageBox};
inline constexpr ReportSite kLock = {kSoundObjectFile, 279, ReportKind::kMessageBox};
inline constexpr ReportSite kUnlock = {kSoundObjectFile, 287, ReportKind::kMessageBox};
inline constexpr ReportSite kQuery3D = {kSoundObjectFile, 295, ReportKind::kMessageBox};
// Playback.
inline constexpr ReportSite kPlayRewind = {kSoundObjectFile, 327, ReportKind::kMessageBox};
inline constexpr ReportSite kPlayLooping = {kSoundObjectFile, 343, ReportKind::kMessageBox};
inline constexpr ReportSite kPlayOnce = {kSoundObjectFile, 345, ReportKind::kMessageBox};
inline constexpr ReportSite kGetStatus = {kSoundObjectFile, 380, ReportKind::kMessageBox};
inline constexpr ReportSite kPauseStop = {kSoundObjectFile, 410, ReportKind::kMessageBox};
inline constexpr ReportSite kStopRewind = {kSoundObjectFile, 434, ReportKind::kMessageBox};
inline constexpr ReportSite kSetVolume = {kSoundObjectFile, 470, ReportKind::kMessageBox};
inline constexpr ReportSite kSetPan = {kSoundObjectFile, 500, ReportKind::kMessageBox};
inline constexpr ReportSite kSetFrequency = {kSoundObjectFile, 529, ReportKind::kMessageBox};
// Duplicating a sound into another.
inline constexpr ReportSite kDuplicate = {kSoundObjectFile, 612, ReportKind::kMessageBox};
inline constexpr ReportSite kDuplicateQueryBuffer8 = {kSoundObjectFile, 618,
                                                      ReportKind::kMessageBox};
inline constexpr ReportSite kDuplicateRewind = {kSoundObjectFile, 623, ReportKind::kMessageBox};
inline constexpr ReportSite kDuplicateQuery3D = {kSoundObjectFile, 630, ReportKind::kMessageBox};
// Position and level.
inline constexpr ReportSite kGetPosition = {kSoundObjectFile, 711, ReportKind::kMessageBox};
inline constexpr ReportSite kLevelPosition = {kSoundObjectFile, 730, ReportKind::kMessageBox};
inline constexpr ReportSite kLevelCaps = {kSoundObjectFile, 734, ReportKind::kMessageBox};
// The stream thread: asking whether it runs, and ending it by force.
inline constexpr ReportSite kStreamThreadExitCode = {kSoundObjectFile, 877,
                                                     ReportKind::kMessageBox};
inline constexpr ReportSite kStreamThreadTerminate = {kSoundObjectFile, 838,
                                                      ReportKind::kMessageBox};
// Opening a wave stream, and the stream thread's work.
inline constexpr ReportSite kStreamCreateBuffer = {kSoundObjectFile, 932, ReportKind::kMessageBox};
inline constexpr ReportSite kStreamQueryBuffer8 = {kSoundObjectFile, 938, ReportKind::kMessageBox};
inline constexpr ReportSite kStreamQueryNotify = {kSoundObjectFile, 945, ReportKind::kMessageBox};
inline constexpr ReportSite kStreamQuery3D = {kSoundObjectFile, 971, ReportKind::kMessageBox};
inline constexpr ReportSite kStreamNotifyPositions = {kSoundObjectFile, 1010,
                                                      ReportKind::kMessageBox};
inline constexpr ReportSite kStreamLock = {kSoundObjectFile, 1067, ReportKind::kMessageBox};
inline constexpr ReportSite kStreamRewind = {kSoundObjectFile, 1190, ReportKind::kMessageBox};
// Opening an Ogg Vorbis stream.
inline constexpr ReportSite kVorbisStreamCreateBuffer = {kVorbisSoundFile, 179,
                                                         ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisStreamQueryBuffer8 = {kVorbisSoundFile, 185,
                                                         ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisStreamQueryNotify = {kVorbisSoundFile, 192,
                                                        ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisStreamQuery3D = {kVorbisSoundFile, 224, ReportKind::kMessageBox};
// Decoding a whole Ogg Vorbis sound into its buffer.
inline constexpr ReportSite kVorbisCreateBuffer = {kVorbisSoundFile, 284, ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisQueryBuffer8 = {kVorbisSoundFile, 292, ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisLock = {kVorbisSoundFile, 305, ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisUnlock = {kVorbisSoundFile, 313, ReportKind::kMessageBox};
inline constexpr ReportSite kVorbisQuery3D = {kVorbisSoundFile, 320, ReportKind::kMessageBox};
// The 3-D update.
inline constexpr ReportSite kSetAll3DParameters = {k3DParametersFile, 41, ReportKind::kDebugOutput};

}  // namespace report_site

// Every site above, for the tests that walk them all.
inline constexpr ReportSite kReportSites[] = {
    report_site::kOpenDevice,
    report_site::kCooperativeLevel,
    report_site::kSoundTableFull,
    report_site::kNoFreeSource,
    report_site::kSoundSetNotFound,
    report_site::kNotWaveImage,
    report_site::kCreateBuffer,
    report_site::kQueryBuffer8,
    report_site::kLock,
    report_site::kUnlock,
    report_site::kQuery3D,
    report_site::kPlayRewind,
    report_site::kPlayLooping,
    report_site::kPlayOnce,
    report_site::kGetStatus,
    report_site::kPauseStop,
    report_site::kStopRewind,
    report_site::kSetVolume,
    report_site::kSetPan,
    report_site::kSetFrequency,
    report_site::kDuplicate,
    report_site::kDuplicateQueryBuffer8,
    report_site::kDuplicateRewind,
    report_site::kDuplicateQuery3D,
    report_site::kGetPosition,
    report_site::kLevelPosition,
    report_site::kLevelCaps,
    report_site::kStreamThreadExitCode,
    report_site::kStreamThreadTerminate,
    report_site::kStreamCreateBuffer,
    report_site::kStreamQueryBuffer8,
    report_site::kStreamQueryNotify,
    report_site::kStreamQuery3D,
    report_site::kStreamNotifyPositions,
    report_site::kStreamLock,
    report_site::kStreamRewind,
    report_site::kVorbisStreamCreateBuffer,
    report_site::kVorbisStreamQueryBuffer8,
    report_site::kVorbisStreamQueryNotify,
    report_site::kVorbisStreamQuery3D,
    report_site::kVorbisCreateBuffer,
    report_site::kVorbisQueryBuffer8,
    report_site::kVorbisLock,
    report_site::kVorbisUnlock,
    report_site::kVorbisQuery3D,
    report_site::kSetAll3DParameters,
};
