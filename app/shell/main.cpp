// Roveze start routine.
int main(int, char**)
{
    return 0;
}
