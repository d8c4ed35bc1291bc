#pragma once
// Working record of the feature (its fields come with the feature).

struct AmortSchedule {};
