#pragma once

class FakeScrollBar;

// The handle both combo-box drop-downs draw over their real scroll bar: nothing while
// every row is visible, else a slim rounded handle along the overlay's height.
// GUI thread only.
void paintComboBoxDropdownHandle(FakeScrollBar *overlay);
