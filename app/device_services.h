// Hands the shell its input and sound devices: fills the device part of the shell's services
// with the input owner, the sound device and the music window, and hands the sound its reader
// of the voice power setting.
#pragma once

namespace rothmel::app {
struct device_services_t;
}

void InstallDeviceServices(rothmel::app::device_services_t& devices);
