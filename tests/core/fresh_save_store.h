#pragma once
// The save store opened on an in-memory preferences store as on a device that never ran the
// game: empty tables, then the launch hook. Fixtures whose worlds read the store open it before
// the first scene and close it when the test ends.

#include "core/data_loader_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tc_test {

inline void OpenFreshSaveStore(tc::PrefsStore& prefs, tc::Log& log) {
    Data_LoaderController::SetPreferences(&prefs);
    Data_LoaderController::SetLog(&log);
    Data_LoaderController::stringsDict = {};
    Data_LoaderController::integersDict = {};
    Data_LoaderController::floatsDict = {};
    Data_LoaderController::doubleDict = {};
    Data_LoaderController::Init();
}

inline void CloseSaveStore() {
    Data_LoaderController::SetPreferences(nullptr);
    Data_LoaderController::SetLog(nullptr);
}

}  // namespace tc_test
