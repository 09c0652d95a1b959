#pragma once

// Correct answers as a whole percentage of the questions, halves away from zero; 0 without questions.
int quizAccuracyPercent(int correct, int total);
