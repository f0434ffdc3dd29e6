#include "services/analytic_events_sort.h"

void AnalyticEventsSort::Awake() {}
void AnalyticEventsSort::OnDestroy() {}
void AnalyticEventsSort::Log_level_start_Event(int) {}
void AnalyticEventsSort::Log_level_complete_Event(int) {}
void AnalyticEventsSort::Log_Custom_Level_Event(std::string_view, int) {}
void AnalyticEventsSort::Log_Custom_Event(std::string_view) {}
void AnalyticEventsSort::SendEvent(std::string_view, int, bool) {}
