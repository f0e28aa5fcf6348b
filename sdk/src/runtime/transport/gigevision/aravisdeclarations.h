// The Aravis and GLib types that this folder's headers name, declared as Aravis declares
// them; only the folder's .cpp files include Aravis itself, so nothing of it reaches the
// rest of the runtime.
#pragma once

// The struct tags are the libraries' own names, reserved or not.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
typedef struct _GError GError;
typedef struct _ArvDevice ArvDevice;
typedef struct _ArvGcNode ArvGcNode;
typedef struct _ArvStream ArvStream;
}
// NOLINTEND(bugprone-reserved-identifier)
