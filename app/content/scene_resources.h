#pragma once
// Hooks the generated pictures and sounds into the platform's resources: pictures are drawn on
// their first request, the sound cues and the music are synthesized once per process.
#include "platform/resources.h"

namespace content {

// Installs the picture and clip loaders (after platform::ClearResources, again).
void InstallGeneratedResources();

// The same loaders, for a front end that puts its own in front of them.
platform::PictureLoader GeneratedPictureLoader();
platform::ClipLoader GeneratedClipLoader();

}  // namespace content
