#include "device/sound_operation_win32.h"

SoundOperation::SoundOperation(SoundLife& life, FailureReports& reports)
    : life_(life), reports_(reports), closes_(life.closes_) {
    ++life_.running_;
}

SoundOperation::~SoundOperation() {
    // Once: the destructor's own operations do not destroy again.
    if (--life_.running_ == 0 && life_.destroyAsked_.exchange(false)) {
        life_.destroyNow_(life_.sound_, life_.destroyFlags_);
    }
}

void SoundLife::Destroy(FailureReports& reports, unsigned int flags) {
    // Counted as an operation itself, so that no other one ending meanwhile
    // destroys the sound under this one.
    SoundOperation destroying(*this, reports);
    if (destroyAsked_.exchange(true)) return;
    destroyFlags_ = flags;
    sound_.Close();
}
