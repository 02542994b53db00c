// Decoder records of a device (outputs, screen splits, decoding channels) go here.
#pragma once
