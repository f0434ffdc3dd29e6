#pragma once
// Every outside service as its simulator with its default settings: ads, the store, the four
// analytics services, remote configuration, review, notifications, the game-services core and
// the browser's recorder. For a program that runs on simulators alone (the headless runner's
// fresh start, the tests); the game and the page choose theirs from "services.json".
namespace platform {

void InstallSimulators();

}  // namespace platform
