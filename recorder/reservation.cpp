/*
 * Holds the reservation list, which starts empty once every slot is set to kNoReservation.
 */
#include "recorder/reservation.h"

int32_t reservations[kReservationSlots];

void clearReservations() {
    // Empty slots hold kNoReservation, not 0.
    for (int32_t &r : reservations) r = kNoReservation;
}
