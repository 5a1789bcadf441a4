#pragma once
// The values of launcher.ini, read once per run.
#include <cstddef>
#include <functional>

struct LauncherConfig {
    char exe[256];
    char update[256];
    char appName[256];
    char news[256];
    char appTitle[256];
    bool dxButton;
    bool updateButton;
    bool cm;
    // The publisher's web server, scheme and host (e.g. http://www.example.com);
    // empty: the built-in address.
    char publisher[256];
    // How update programs prove that they are the publisher's (see
    // update_trust.h). Base64 of the publisher's RSA public key, its DER
    // SubjectPublicKeyInfo: 736 characters for a 4096-bit key.
    char updateKey[1024];
    // SHA-256 fingerprints of the publisher's code-signing certificates,
    // 64 digits each, separated by commas.
    char updateSigner[1024];
    char version[64];
    // "TevraLaunchar (" + 255 + "/" + 63 + ")" is at most 335 characters.
    char userAgent[336];
};

// Reads one value of a profile file into a field of the given size: "" when
// the section or key is missing, cut to size - 1 bytes when too long.
using ProfileRead =
    std::function<void(const char* section, const char* key, char* dest, std::size_t size)>;

// Fills every field of config from the profile, in the file's key order, and
// builds userAgent.
void FillLauncherConfig(LauncherConfig& config, const ProfileRead& read);

// The publisher's web server when launcher.ini names none.
inline constexpr char kDefaultPublisher[] = "http://www.velmora.example";

// dest = the publisher's web server (without a trailing "/") followed by path,
// e.g. "/launcher/cm/cm.gif". Returns false (dest empty) when it does not fit:
// a cut address would name another file.
bool PublisherAddress(const LauncherConfig& config, const char* path, char* dest, std::size_t size);
