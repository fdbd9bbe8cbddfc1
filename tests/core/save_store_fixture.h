#pragma once
// A fresh save store on an in-memory preferences store, as on a device that never ran the game.

#include <gtest/gtest.h>

#include <string>

#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/memory_prefs.h"

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ForgetTables();
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::SetLog(&log);
    }
    void TearDown() override {
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
        ForgetTables();
    }

    // What a new process starts with: empty tables, whatever is in the preferences store.
    static void ForgetTables() {
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
    }
    // A restart: the process ends, a new one runs the launch hook on the same store.
    void Relaunch() {
        ForgetTables();
        Data_LoaderController::Init();
    }
    std::string Record() const { return prefs.GetString("SaveData"); }

    tc::MemoryPrefs prefs;
    tc::CapturingLog log;
};
