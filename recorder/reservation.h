// The player's song reservations: up to ten playlist numbers typed on the numeric keypad.
#pragma once
#include <stdint.h>

enum { kReservationSlots = 10, kNoReservation = 65535 };

extern int32_t reservations[kReservationSlots];

void clearReservations();
