// Licence-plate recognition records of a device (lists, gates, displays) go here.
#pragma once
