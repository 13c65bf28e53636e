#pragma once

#include <QStringList>

// Ten slot paths as a Folder Edit dialog is filled with them, slot 1 first.
inline const QStringList kFilledSlots = {
    "/home/ann",
    "/home/ann/Videos",
    "/home/ann/Pictures",
    "/home/ann/Downloads",
    "/home/ann/Music",
    "/",
    "/media",
    "/mnt",
    "/home/ann/Desktop",
    "/home/ann/Documents",
};
