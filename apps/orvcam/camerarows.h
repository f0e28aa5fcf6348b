// The rows of one camera: the table's (featuretable.h), then every other feature the camera
// offers (Orvane::Features), each a row of its own kind whose enumerations take the camera's
// entry names. A camera feature that a table row stands for (TestImage for TestImageSelector)
// gets no row of its own.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "featuretable.h"

class InstantCameraWrapperBase;

namespace OrvCam {

class CameraRows {
public:
    // Lists the camera's features; the camera object must outlive the rows.
    explicit CameraRows(InstantCameraWrapperBase& camera);
    CameraRows(const CameraRows&) = delete;
    CameraRows& operator=(const CameraRows&) = delete;

    // The table's rows in its order, then the camera's others by name.
    const std::vector<const Feature*>& All() const { return m_all; }
    // The row of that name in any letter case; null when there is none.
    const Feature* Find(const std::string& name) const;

private:
    struct CameraRow {
        std::string name;
        std::vector<std::string> entries;
        std::vector<VocabularyEntry> vocabulary;  // entries by index, pointing into `entries`
        Feature feature;
    };

    std::deque<CameraRow> m_rows;  // stable addresses: rows and settings point into them
    std::vector<const Feature*> m_all;
};

// The settings with each one that waits for the camera given its row and its checked value:
// UsageError for a name the camera lacks, or one it cannot set (commands, read-only ones
// settle at the write), and for a value its kind refuses.
std::vector<Setting> ResolveSettings(const CameraRows& rows, const std::vector<Setting>& settings);

// Every row's name, separated by ", ": for messages about an unknown one.
std::string RowNames(const CameraRows& rows);

}  // namespace OrvCam
