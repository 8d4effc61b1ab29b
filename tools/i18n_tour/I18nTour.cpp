#include "I18nTour.h"
