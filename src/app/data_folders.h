#pragma once

// Where the data is: the data folder and its text, sound, picture and video
// folders. Set once by start-up (app/startup.cpp); read by every loader.

#include <string>

struct DataFolders {
    std::string AppDir;
    std::string TextDir;
    std::string SoundDir;
    std::string GraphDir;
    std::string VideoDir;
};
