#pragma once
// Hooks the generated pictures and sounds into the platform's resources: pictures are drawn on
// their first request, the sound cues and the music are synthesized once per process.
namespace content {

// Installs the picture and clip loaders (after platform::ClearResources, again).
void InstallGeneratedResources();

}  // namespace content
