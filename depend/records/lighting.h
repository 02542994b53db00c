// Lighting records of a device (supplementary lights and their schedules) go here.
#pragma once
