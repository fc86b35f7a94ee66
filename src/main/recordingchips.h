#pragma once

class HomePage;
class RecordingController;
class ScreenStack;
class StoreManager;

// Puts a recording chip on the home screen and in the title bar of every
// screen pushed over it, except the day calendar, which shows the recording
// itself. A chip opens the day calendar over the current screen, so Back
// returns there.
void installRecordingChips(HomePage& home, ScreenStack& stack, RecordingController& recorder, StoreManager& stores);
