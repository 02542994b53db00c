// Intelligent analysis records of a device (rules, areas, lines, face and human detection) go here.
#pragma once
