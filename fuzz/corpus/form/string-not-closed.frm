object Form1: TForm1
  Caption = 'not closed
end
