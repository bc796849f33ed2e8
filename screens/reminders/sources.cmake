target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reminder_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reminder_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reminders.cpp
)
